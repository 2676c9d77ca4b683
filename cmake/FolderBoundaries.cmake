# The folders' boundaries, checked by the build: every file of a library may include the headers
# of its own folder and of the folders whose libraries it links (directly or through them), and
# Qt only when it links Qt. A file that reaches further fails the build with the include named.

# Each library and executable of src/ and its folder.
set(SOLVANE_FOLDER_OF
  solvane_common=common
  solvane_link=link
  solvane_controls_rules=controls solvane_controls=controls
  solvane_macros=macros solvane_macros_ui=macros
  solvane_keys=keys solvane_keys_ui=keys
  solvane_profiles=profiles solvane_profiles_ui=profiles
  solvane_sim=sim
  solvane_app_rules=app solvane_app=app solvane=app
  solvane_platform=platform solvane_platform_qt=platform
  solvane_qt=qt
  solvane_cli=cli solvane-cli=cli
)
set(SOLVANE_FOLDERS app cli common controls keys link macros platform profiles qt sim)

function(_solvane_folder_of target out)
  foreach(pair IN LISTS SOLVANE_FOLDER_OF)
    if(pair MATCHES "^${target}=(.*)$")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Every library `target` links, directly or through others.
function(_solvane_linked target out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(solvane_check_folder_boundaries)
  foreach(pair IN LISTS SOLVANE_FOLDER_OF)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 target)
    list(GET pair 1 folder)
    if(NOT TARGET ${target})
      continue()
    endif()
    _solvane_linked(${target} linked)
    set(allowed ${folder})
    set(qt OFF)
    foreach(library IN LISTS linked)
      _solvane_folder_of(${library} linkedFolder)
      if(linkedFolder)
        list(APPEND allowed ${linkedFolder})
      elseif(library MATCHES "^Qt6?::")
        set(qt ON)
      endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    if(NOT qt)
      # Nothing for moc in a library without Qt.
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()

    # The library's own files: its sources and the header beside each.
    get_target_property(sourceDir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${sourceDir} NORMALIZE OUTPUT_VARIABLE path)
      list(APPEND files ${path})
      cmake_path(REPLACE_EXTENSION path LAST_ONLY .h OUTPUT_VARIABLE header)
      if(EXISTS ${header})
        list(APPEND files ${header})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES files)

    _solvane_check_includes(${target} "${allowed}" ${qt} "${files}" ${target})

    # What the folder's libraries reach together, for its headers no source stands beside.
    list(APPEND "folderAllowed_${folder}" ${allowed})
    list(APPEND "folderFiles_${folder}" ${files})
    list(APPEND "folderTargets_${folder}" ${target})
    if(qt)
      set("folderQt_${folder}" ON)
    endif()
  endforeach()

  # Without the Qt libraries the headers of their classes belong to no library here.
  if(NOT SOLVANE_BUILD_GUI)
    return()
  endif()
  foreach(folder IN LISTS SOLVANE_FOLDERS)
    if(NOT folderTargets_${folder})
      continue()
    endif()
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    list(REMOVE_ITEM headers ${folderFiles_${folder}})
    if(NOT headers)
      continue()
    endif()
    set(allowed ${folderAllowed_${folder}})
    list(REMOVE_DUPLICATES allowed)
    if(NOT DEFINED folderQt_${folder})
      set(folderQt_${folder} OFF)
    endif()
    _solvane_check_includes(solvane_${folder}_headers "${allowed}" ${folderQt_${folder}} "${headers}"
                            ${folderTargets_${folder}})
  endforeach()
endfunction()

# Checks `files` at build time, before any of `users` is built.
function(_solvane_check_includes name allowed qt files)
  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
  set(rules ${CMAKE_BINARY_DIR}/boundaries/${name}.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/boundaries/${name}.checked)
  file(CONFIGURE OUTPUT ${rules} CONTENT
"set(TARGET [[${name}]])
set(FOLDERS [[${SOLVANE_FOLDERS}]])
set(ALLOWED [[${allowed}]])
set(QT_ALLOWED ${qt})
set(FILES [[${files}]])
set(STAMP [[${stamp}]])
")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -P ${check}
    DEPENDS ${files} ${rules} ${check}
    COMMENT "Checking the includes of ${name} against the folders it links"
    VERBATIM)
  add_custom_target(${name}_boundaries DEPENDS ${stamp})
  foreach(user IN LISTS ARGN)
    add_dependencies(${user} ${name}_boundaries)
  endforeach()
endfunction()
