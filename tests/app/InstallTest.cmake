# Installs the build into a scratch prefix and checks that the program, its data, the
# link on the path, the desktop entry and the icon are where a desktop expects them.
# Run with -DBUILD_DIR=<build folder> -DPREFIX=<scratch prefix>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

foreach(path lib/pellimore/pellimore lib/pellimore/config.txt lib/pellimore/fingers.txt
             lib/pellimore/exercises lib/pellimore/languages/en-US.txt lib/pellimore/languages/fr.txt
             share/applications/org.brackenfold.pellimore.desktop
             share/metainfo/org.brackenfold.pellimore.metainfo.xml
             share/man/man1/pellimore.1.gz share/man/de/man1/pellimore.1.gz
             share/man/es/man1/pellimore.1.gz share/man/fr/man1/pellimore.1.gz
             share/icons/hicolor/scalable/apps/pellimore.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(GLOB exercises "${PREFIX}/lib/pellimore/exercises/*.txt")
if(NOT exercises)
  message(FATAL_ERROR "no exercises installed")
endif()

# The links must be relative, so that a staged install (DESTDIR) still works once moved;
# the terminal program is on the PATH beside the windowed one.
foreach(program pellimore pellimore-terminal)
  if(NOT IS_SYMLINK "${PREFIX}/bin/${program}")
    message(FATAL_ERROR "bin/${program} is not a link")
  endif()
  file(READ_SYMLINK "${PREFIX}/bin/${program}" target)
  if(NOT target STREQUAL "../lib/pellimore/${program}")
    message(FATAL_ERROR "bin/${program} points to ${target}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/org.brackenfold.pellimore.desktop" entry)
foreach(line "Exec=pellimore" "Icon=pellimore" "Name=Pellimore" "Comment[de]=" "Comment[es]="
             "Comment[fr]=")
  string(FIND "${entry}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
