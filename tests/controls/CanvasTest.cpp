#include <gtest/gtest.h>

#include <QtCore/QSaveFile>
#include <QtCore/QThread>

#include <fstream>
#include <vector>

#include "WidgetTestSupport.h"
#include "controls/BitmapStrip.h"
#include "controls/QtCanvas.h"
#include "controls/ResourceBitmaps.h"
#include "controls/SkinnedDialog.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::TempFolder;

void WriteImage(const std::filesystem::path& file, QSize size, const QColor& colour) {
    // QSaveFile does not make missing folders, so they are created first.
    std::filesystem::create_directories(file.parent_path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Replaced by rename, as an editor or a package update would.
    QSaveFile out(QString::fromStdU16String(file.u16string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&out, "PNG"));
    ASSERT_TRUE(out.commit());
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { testing::TestApplication(); }
    // Fresh for every test; the cache outlives the canvases made in one test, which is how
    // repeated paints share loaded images.
    TempFolder folder;
    SkinImageCache cache;
};

TEST_F(CanvasTest, DrawsImagesPartsBitmapsAndFillsWhereAsked) {
    WriteImage(folder / "png" / "Button.png", {4, 3}, Qt::green);
    // An empty sub-folder name reads pictures straight from png/.
    const SkinFolder skin(folder.path(), "");
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        // The canvas lives in its own block, so its drawing is finished on the target before any
        // pixel is read.
        QtCanvas canvas(target, skin, cache);
        // The 4 by 3 picture at (10, 5) covers x 10..13 and y 5..7: (13, 7) is green and (14, 7)
        // black.
        canvas.DrawSkinImage("button.png", 10, 5);  // another spelling of the same file
        canvas.DrawSkinImage("missing.png", 0, 0);
        // Rect is left, top, right, bottom with right and bottom excluded: this part is 2 by 1,
        // drawn at x 30..31 on row 20.
        canvas.DrawSkinImagePart("Button.png", Rect{1, 1, 3, 2}, 30, 20);
        // The 5 by 17 part lands at y 10, so target (3, 18) is bitmap pixel (3, 8).
        canvas.DrawBitmap(IDB_TRACK_FILL, Rect{0, 0, 5, 17}, 0, 10);
        // Fills x 20..21 and y 0..1: (21, 1) is blue, (22, 1) stays black.
        canvas.FillRect(Rect{20, 0, 22, 2}, Rgb(0, 0, 255));
    }
    EXPECT_EQ(target.pixelColor(10, 5), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(13, 7), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(14, 7), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::black)) << "a missing image draws nothing";
    EXPECT_EQ(target.pixelColor(31, 20), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(32, 20), QColor(Qt::black)) << "a part is right - left wide";
    EXPECT_EQ(target.pixelColor(3, 18), LoadResourceBitmap(IDB_TRACK_FILL).pixelColor(3, 8));
    EXPECT_EQ(target.pixelColor(21, 1), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(22, 1), QColor(Qt::black));
}

// On a target twice as dense the skin's denser pictures are drawn where it has them, each in
// the place and size of the plain one; a picture without one is enlarged to its size.
TEST_F(CanvasTest, ADenseTargetDrawsTheDenserPicturesInThePlainOnesPlaces) {
    WriteImage(folder / "png" / "Button.png", {4, 3}, Qt::green);
    WriteImage(folder / "png" / "Button@2x.png", {8, 6}, Qt::blue);
    WriteImage(folder / "png" / "Plain.png", {2, 2}, Qt::yellow);
    const SkinFolder skin(folder.path(), "");
    QImage target(80, 60, QImage::Format_RGB32);
    // 80 by 60 device pixels at ratio 2 give a window of 40 by 30.
    target.setDevicePixelRatio(2);
    target.fill(Qt::black);
    {
        QtCanvas canvas(target, skin, cache);
        canvas.DrawSkinImage("button.png", 10, 5);
        // The part's rect is in the plain picture's pixels; from the dense file it covers (2,
        // 2)-(6, 4), four by two device pixels.
        canvas.DrawSkinImagePart("Button.png", Rect{1, 1, 3, 2}, 30, 20);
        canvas.DrawSkinImage("Plain.png", 0, 20);
    }
    // Device pixels: the button at (10, 5)-(13, 7) of the window covers (20, 10)-(27, 15), the
    // part (1, 1)-(3, 2) at (30, 20) covers (60, 40)-(63, 41), the enlarged one (0, 40)-(3, 43).
    const struct {
        QPoint at;
        Qt::GlobalColor colour;
    } pixels[] = {{{20, 10}, Qt::blue},   {{27, 15}, Qt::blue},   {{19, 10}, Qt::black},
                  {{28, 15}, Qt::black},  {{27, 16}, Qt::black},  {{60, 40}, Qt::blue},
                  {{63, 41}, Qt::blue},   {{64, 41}, Qt::black},  {{63, 42}, Qt::black},
                  {{0, 40}, Qt::yellow},  {{3, 43}, Qt::yellow},  {{4, 43}, Qt::black}};
    for (const auto& pixel : pixels) {
        EXPECT_EQ(target.pixelColor(pixel.at), QColor(pixel.colour)) << pixel.at.x() << "," << pixel.at.y();
    }
}

// The compiled-in bitmaps on a target twice as dense come from their dense drawing, pixel for
// pixel, through the canvas and through a strip alike.
TEST_F(CanvasTest, ADenseTargetDrawsTheDenseCompiledInBitmaps) {
    const SkinFolder skin(folder.path(), "");
    // The dense drawing of the same compiled-in bitmap, chosen by the second argument.
    const QImage dense = LoadResourceBitmap(IDB_TRACK_FILL, 2);
    // 20 by 40 device pixels, 10 by 20 of the window.
    QImage target(20, 40, QImage::Format_RGB32);
    target.setDevicePixelRatio(2);
    target.fill(Qt::black);
    {
        QtCanvas canvas(target, skin, cache);
        // A 5 by 17 part at window row 1 covers device rows 2..35 and columns 0..9, the rect
        // `drawn`.
        canvas.DrawBitmap(IDB_TRACK_FILL, Rect{0, 0, 5, 17}, 0, 1);
    }
    const QRect drawn(0, 2, 10, 34);
    // Those device pixels equal the dense bitmap's own top-left 10 by 34, with no resampling.
    EXPECT_EQ(target.copy(drawn), dense.copy(drawn.translated(0, -2)));
    // A smooth enlargement of the plain bitmap differs, so the pixels came from the dense source.
    EXPECT_NE(target.copy(drawn), LoadResourceBitmap(IDB_TRACK_FILL)
                                      .copy(0, 0, 5, 17)
                                      .scaled(10, 34, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
        << "not the plain bitmap enlarged";

    // A strip cut into 15 by 14 frames of the thumb bitmap.
    const BitmapStrip strip(15, 14, IDB_THUMB);
    QImage thumb(30, 28, QImage::Format_RGB32);
    thumb.setDevicePixelRatio(2);
    {
        QPainter painter(&thumb);
        // Source mode writes the frame's pixels as they are, including alpha, over whatever the
        // unfilled image held.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        strip.DrawFrame(0, &painter);
    }
    EXPECT_EQ(thumb, LoadResourceBitmap(IDB_THUMB, 2));
}

// Which file a language's window draws: its own pictures before the program's at either
// density, so a translated text never gives way to a sharper Chinese one.
TEST_F(CanvasTest, ALanguagesPicturesComeFirstAtEitherDensity) {
    struct Case {
        std::vector<const char*> files;  // below png/
        const char* plain;
        const char* dense;
    };
    const Case cases[] = {
        {{"en/a@2x.png", "en/a.png", "a@2x.png", "a.png"}, "en/a.png", "en/a@2x.png"},
        {{"en/a.png", "a@2x.png", "a.png"}, "en/a.png", "en/a.png"},
        {{"a@2x.png", "a.png"}, "a.png", "a@2x.png"},
        {{"a.png"}, "a.png", "a.png"},
        {{"A@2X.PNG", "a.png"}, "a.png", "A@2X.PNG"},
    };
    for (const Case& c : cases) {
        TempFolder program;
        for (const char* file : c.files) {
            WriteImage(program / "png" / file, {1, 1}, Qt::white);
        }
        // The third argument asks for the pictures of the language en first.
        const SkinFolder skin(program.path(), "", "en");
        SCOPED_TRACE(c.files.front());
        ASSERT_TRUE(skin.Find("a.png").has_value());
        EXPECT_EQ(*skin.Find("a.png"), program / "png" / c.plain);
        EXPECT_EQ(*skin.Find("a.png", 1.0), program / "png" / c.plain);
        // A ratio of 1.5 already takes the dense file.
        EXPECT_EQ(*skin.Find("a.png", 1.5), program / "png" / c.dense);
        EXPECT_EQ(*skin.Find("a.png", 2.0), program / "png" / c.dense);
    }
}

TEST_F(CanvasTest, ReplacedSkinFileShowsAtTheNextPaint) {
    const auto file = folder / "png" / "main.png";
    const SkinFolder skin(folder.path(), "");
    // Each paint makes a new canvas and target but uses the one cache.
    const auto paint = [&] {
        QImage target(8, 8, QImage::Format_RGB32);
        QtCanvas canvas(target, skin, cache);
        canvas.DrawSkinImage("main.png", 0, 0);
        return target.pixelColor(1, 1);
    };
    WriteImage(file, {8, 8}, Qt::red);
    EXPECT_EQ(paint(), QColor(Qt::red));
    // The second paint is served from the cache and is still red.
    EXPECT_EQ(paint(), QColor(Qt::red));
    WriteImage(file, {8, 8}, Qt::blue);
    // After the replacement the next paint shows the new file, so the cache notices the file has
    // changed.
    EXPECT_EQ(paint(), QColor(Qt::blue));
    std::filesystem::remove(file);
    // A removed file loads as a null image rather than the picture last seen.
    EXPECT_TRUE(cache.Load(file).isNull()) << "a removed file draws nothing";
}

TEST_F(CanvasTest, UnreadableOrOversizedImagesLoadAsNothing) {
    const auto junk = folder / "junk.png";
    std::filesystem::create_directories(folder.path());
    {
        // Text bytes under an image name, which must fail to decode.
        std::ofstream(junk) << "not a picture";
    }
    EXPECT_TRUE(LoadSkinBitmap(junk).isNull());
    EXPECT_TRUE(LoadSkinBitmap(folder / "absent.png").isNull());
    // One pixel wider than kMaxSkinImageSide is refused even though the file decodes.
    WriteImage(folder / "huge.png", {kMaxSkinImageSide + 1, 1}, Qt::white);
    EXPECT_TRUE(LoadSkinBitmap(folder / "huge.png").isNull());
    WriteImage(folder / "fine.png", {3, 2}, Qt::white);
    EXPECT_EQ(LoadSkinBitmap(folder / "fine.png").size(), QSize(3, 2));
    // A plain file loads at ratio 1; an @2x file loads at ratio 2, so its 6 by 4 pixels measure 3
    // by 2.
    EXPECT_EQ(LoadSkinBitmap(folder / "fine.png").devicePixelRatio(), 1.0);
    WriteImage(folder / "fine@2x.png", {6, 4}, Qt::white);
    EXPECT_EQ(LoadSkinBitmap(folder / "fine@2x.png").deviceIndependentSize(), QSizeF(3, 2));
}

TEST_F(CanvasTest, RecordingCanvasKeepsCallsInOrder) {
    // Nothing is drawn: each call is stored with its kind and arguments, in call order, for a test
    // to read back.
    RecordingCanvas canvas;
    canvas.DrawSkinImage("kb_BK.png", 300, 160);
    canvas.DrawSkinImagePart("kb_hl.png", Rect{2, 52, 27, 77}, 302, 212);
    canvas.DrawLabel(QStringLiteral(u"保存"), 934, 612, LabelStyle::MainWindow(15));
    canvas.FillRect(Rect{28, 173, 248, 193}, Rgb(80, 0, 0));
    ASSERT_EQ(canvas.Calls().size(), 4u);
    EXPECT_EQ(canvas.Calls()[0].name, "kb_BK.png");
    EXPECT_EQ(canvas.Calls()[1].rect, (Rect{2, 52, 27, 77}));
    EXPECT_EQ(canvas.Calls()[1].at, (Point{302, 212}));
    EXPECT_EQ(canvas.Calls()[2].text, u"保存");
    // The face a label is drawn in comes from LabelStyle::MainWindow, not from the call.
    EXPECT_EQ(canvas.Calls()[2].style.face, u"黑体");
    EXPECT_EQ(canvas.Calls()[3].kind, CanvasCall::Kind::Fill);
    EXPECT_EQ(canvas.Calls()[3].color, Rgb(80, 0, 0));
}

TEST_F(CanvasTest, LabelsHaveTheCellHeightOfTheirStyle) {
    // Each style's font is sized so its cell height is within a pixel of the height asked for.
    for (const int height : {13, 15, 18}) {
        const QFont font = LabelStyle::MainWindow(height).Font();
        EXPECT_NEAR(QFontMetrics(font).height(), height, 1) << height;
    }
    QImage target(80, 30, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        // The label's point is its top-left corner, not a baseline: no ink may fall above or left
        // of (10, 5).
        DrawLabel(painter, QStringLiteral(u"保存"), 10, 5, LabelStyle::ProfileManager());
    }
    int lit = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool on = target.pixelColor(x, y) != QColor(Qt::black);
            lit += on;
            EXPECT_FALSE(on && (x < 10 || y < 5)) << "ink above or left of the label's corner";
        }
    }
    // More than 20 lit pixels shows the text really was drawn.
    EXPECT_GT(lit, 20);
}

// A dialog that draws one decoration over its background.
class MarkedDialog : public SkinnedDialog {
public:
    using SkinnedDialog::SkinnedDialog;
    // StartSkin is protected in SkinnedDialog; Start lets the tests call it.
    void Start() { StartSkin(); }

protected:
    void PaintSkin(Canvas& canvas) override { canvas.DrawSkinImage("mark.png", 2, 3); }
};

TEST_F(CanvasTest, SkinnedDialogTakesItsBackgroundsSizeAndPaintsOverIt) {
    WriteImage(folder / "png" / "Config" / "Config.png", {30, 20}, Qt::darkGray);
    WriteImage(folder / "png" / "Config" / "mark.png", {2, 2}, Qt::yellow);
    // The background is looked up in the dialog's SkinFolder, here png/Config, and sets the
    // window's size.
    MarkedDialog dialog(SkinFolder(folder.path(), "Config"), "Config.png", cache);
    dialog.Start();
    EXPECT_EQ(dialog.size(), QSize(30, 20));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QImage picture = dialog.grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 3), QColor(Qt::yellow));
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::darkGray));

    // Neither the folder nor the file exists, so nothing sets a size.
    MarkedDialog bare(SkinFolder(folder.path(), "Custom"), "missing.png", cache);
    bare.Start();
    EXPECT_EQ(bare.size(), QSize(0, 0)) << "a missing background leaves the window without size";
}

// A dialog that draws its own focus frame, as the windows' painted parts do.
class FocusFramedDialog : public SkinnedDialog {
public:
    using SkinnedDialog::SkinnedDialog;
    void Start() { StartSkin(); }
    // Counts PaintSkin calls, so the test can tell a repaint happened.
    int paints = 0;

protected:
    void PaintSkin(Canvas& canvas) override {
        ++paints;
        if (hasFocus()) {
            canvas.DrawSkinImage("mark.png", 2, 3);
        }
    }
};

// The frame a window paints for its focused part must show as soon as the keyboard focus comes
// (a dialog opened from the keyboard) and go when it leaves, without waiting for another repaint.
TEST_F(CanvasTest, ASkinnedDialogIsRepaintedWhenTheKeyboardFocusComesAndGoes) {
    WriteImage(folder / "png" / "Config" / "Config.png", {30, 20}, Qt::darkGray);
    WriteImage(folder / "png" / "Config" / "mark.png", {2, 2}, Qt::yellow);
    FocusFramedDialog dialog(SkinFolder(folder.path(), "Config"), "Config.png", cache);
    // The dialog must be shown, exposed and active before setFocus gives it the keyboard focus.
    dialog.Start();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Focus comes, goes and comes again; each change must bring a new PaintSkin call within 5
    // seconds.
    for (const bool focused : {true, false, true}) {
        if (focused) {
            dialog.setFocus();
        } else {
            dialog.clearFocus();
        }
        ASSERT_EQ(dialog.hasFocus(), focused);
        const int before = dialog.paints;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.paints > before; }, 5000))
            << (focused ? "the focus came" : "the focus went") << " without a repaint";
    }
}

// At any device pixel ratio the window is drawn at the next whole density, from the denser
// pictures above 1, so each image covers whole pixels and nothing shows between two of them.
TEST_F(CanvasTest, AtFractionalRatiosTheWindowIsDrawnAtTheNextWholeDensity) {
    WriteImage(folder / "png" / "Config" / "Config.png", {30, 20}, Qt::darkGray);
    WriteImage(folder / "png" / "Config" / "mark.png", {2, 2}, Qt::yellow);
    WriteImage(folder / "png" / "Config" / "mark@2x.png", {4, 4}, Qt::cyan);
    MarkedDialog dialog(SkinFolder(folder.path(), "Config"), "Config.png", cache);
    dialog.Start();
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        // 1.25, 1.5 and 2.0 all round up to density 2; only 1.0 stays at 1.
        const int scale = ratio > 1 ? 2 : 1;
        const QImage picture = dialog.Picture(ratio);
        EXPECT_EQ(picture.devicePixelRatio(), scale);
        // Config.png has no @2x file, so at density 2 it is enlarged to 60 by 40.
        ASSERT_EQ(picture.size(), QSize(30, 20) * scale) << "the plain background, enlarged";
        const QColor mark = scale == 2 ? QColor(Qt::cyan) : QColor(Qt::yellow);
        // The mark at (2, 3), two by two of the window's pixels, and the background around it.
        for (int y = 3 * scale; y < 5 * scale; ++y) {
            for (int x = 2 * scale; x < 4 * scale; ++x) {
                EXPECT_EQ(picture.pixelColor(x, y), mark) << x << "," << y;
            }
        }
        // The pixel just left of the mark, the one just right of its last row and the picture's
        // last pixel are all background: the picture is covered edge to edge.
        EXPECT_EQ(picture.pixelColor(2 * scale - 1, 3 * scale), QColor(Qt::darkGray));
        EXPECT_EQ(picture.pixelColor(4 * scale, 5 * scale - 1), QColor(Qt::darkGray));
        EXPECT_EQ(picture.pixelColor(30 * scale - 1, 20 * scale - 1), QColor(Qt::darkGray));
    }
}

// Records each window message it gets with its WParam and the thread that handled it, and answers
// with twice the WParam.
class Receiver : public QObject {
public:
    std::vector<std::pair<int, qint64>> seen;
    QThread* handledOn = nullptr;

protected:
    bool event(QEvent* event) override {
        // From gives null for any other event, which goes to QObject as usual.
        if (WindowMessage* message = WindowMessage::From(event)) {
            seen.emplace_back(message->Message(), message->WParam());
            handledOn = QThread::currentThread();
            message->SetResult(message->WParam() * 2);
            return true;
        }
        return QObject::event(event);
    }
};

TEST_F(CanvasTest, WindowMessagesAreSentSynchronouslyAlsoFromAnotherThread) {
    Receiver receiver;
    // The reply, 21 * 2, is returned to the sender; with no receiver the result is 0.
    EXPECT_EQ(SendWindowMessage(&receiver, WM_READBACK_DONE, 21, 1), 42);
    EXPECT_EQ(SendWindowMessage(nullptr, WM_READBACK_DONE), 0);

    qint64 fromWorker = 0;
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { fromWorker = SendWindowMessage(&receiver, WM_READBACK_DONE, 5, 0); }));
    worker->start();
    // qWaitFor processes events while it waits, which lets this thread handle the worker's
    // message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }));
    EXPECT_EQ(fromWorker, 10);
    EXPECT_EQ(receiver.handledOn, QThread::currentThread()) << "handled on the receiver's thread";

    PostWindowMessage(&receiver, WM_LAUNCH_KEY, 0x41);
    // The two sends account for both entries; the post adds none yet.
    EXPECT_EQ(receiver.seen.size(), 2u) << "a post is not handled at once";
    // Processing events delivers the post, with its WParam 0x41.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.seen.back(), (std::pair<int, qint64>{WM_LAUNCH_KEY, 0x41}));
}

}  // namespace
}  // namespace solvane
