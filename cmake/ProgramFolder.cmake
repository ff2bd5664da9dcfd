# The program folder, what a user gets: build/ARCH/Lumo holds Lumo.exe and
# the modules it loads, KIVComponents.dll and Corvix.dll, the shared C++
# runtime, the menu file, the main toolbar's icon file and the plug-in
# folder with the plug-ins the program ships; nothing of the tests.  Every build makes it again from the
# build folder's files (CMake's install, component "program", which copies
# only what changed), and the real-program tests copy the program from it,
# so that a file missing from it fails them.  tools/package.sh zips it.
set(LUMO_PROGRAM_DIR ${CMAKE_BINARY_DIR}/Lumo)
# Files a user never reads are not reported at every build.
set(CMAKE_INSTALL_MESSAGE NEVER)

# The program and every module it loads, whether linked or loaded by name:
# the platform libraries, the modal seam, the resource modules, the scene
# saver.  The two libraries for outside plug-ins ship beside them.
set(LUMO_SHIPPED_MODULES
    Lumo LumoModal
    Aidra Baskel Ctrla Dialma Drawsy Facetta Flockr Holdra Lexari Listro MidiMan Ombra Openex Orvane Peeka
    Pixmor Pravel Quenta Revoka Tessal Vertane Viewra Zstream lumofsave
    LumoRes LumoRes1 LumoRes2 LumoRes3 LumoRes5 LumoRes6 LumoRes8
    KIVComponents Corvix)
# The plug-ins a user creates, modifies and renders with.
set(LUMO_SHIPPED_PLUGINS TestPlugins DefaultRenderer)

foreach(target ${LUMO_SHIPPED_MODULES})
    install(FILES $<TARGET_FILE:${target}> DESTINATION . COMPONENT program)
endforeach()
foreach(target ${LUMO_SHIPPED_PLUGINS})
    install(FILES $<TARGET_FILE:${target}> DESTINATION plugins COMPONENT program)
endforeach()
# The runtime as the build folder holds it, without debug information.
foreach(dll ${LUMO_RUNTIME_DLLS})
    get_filename_component(name ${dll} NAME)
    install(FILES ${LUMO_BIN_DIR}/${name} DESTINATION . COMPONENT program)
endforeach()
install(FILES ${LUMO_BIN_DIR}/KivMenu.mnu DESTINATION . COMPONENT program)
install(FILES ${LUMO_BIN_DIR}/Maintoolbar16.bmp ${LUMO_BIN_DIR}/Maintoolbar16Mask.bmp DESTINATION . COMPONENT program)
install(FILES ${LUMO_BIN_DIR}/ZirodTools16.bmp ${LUMO_BIN_DIR}/ZirodTools16Mask.bmp DESTINATION . COMPONENT program)

add_custom_target(ProgramFolder ALL
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component program --prefix ${LUMO_PROGRAM_DIR}
    COMMENT "Making the program folder")
add_dependencies(ProgramFolder ${LUMO_SHIPPED_MODULES} ${LUMO_SHIPPED_PLUGINS} LumoMenuFile MainToolbarIcons)
