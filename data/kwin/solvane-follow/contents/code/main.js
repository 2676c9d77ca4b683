// Tells the running Solvane window which application is in front, at every activation, so the
// keyboard's profile follows it (KDE Plasma on Wayland, where no other program may see it).
// Plasma 5 names the signal clientActivated, Plasma 6 windowActivated.
function tellSolvane(window) {
    if (!window) {
        return;
    }
    var names = [window.resourceClass, window.resourceName, window.desktopFileName];
    for (var i = 0; i < names.length; ++i) {
        var name = names[i] ? String(names[i]) : "";
        if (name !== "") {
            callDBus("io.solvane.Solvane", "/io/solvane/Solvane", "io.solvane.Solvane1",
                     "SetActiveApplication", name);
            return;
        }
    }
}

if (workspace.windowActivated) {
    workspace.windowActivated.connect(tellSolvane);
} else {
    workspace.clientActivated.connect(tellSolvane);
}
// Solvane loads this script as it starts: the application in front then counts at once.
tellSolvane(workspace.activeWindow || workspace.activeClient);
