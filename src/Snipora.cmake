# The desktop program: it finds its pictures and language files beside itself, in the build
# folder as when installed.
add_executable(Snipora Snipora.cpp)
target_link_libraries(Snipora PRIVATE snipora_ui snipora_player)

set(snipora_bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
file(GLOB snipora_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.bmp)
file(GLOB snipora_languages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/Languages/*.isl)
set(snipora_copies)
foreach(source ${snipora_pictures})
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${snipora_bin}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${snipora_bin}/${name}
        DEPENDS ${source})
    list(APPEND snipora_copies ${snipora_bin}/${name})
endforeach()
# The language files name the version as @PROJECT_VERSION@; the copies beside the program carry
# the project's version, byte for byte the rest (they are Windows-1252 with CRLF line ends).
set(snipora_language_copies)
foreach(source ${snipora_languages})
    get_filename_component(name ${source} NAME)
    configure_file(${source} ${snipora_bin}/Languages/${name} @ONLY NEWLINE_STYLE CRLF)
    list(APPEND snipora_language_copies ${snipora_bin}/Languages/${name})
endforeach()
add_custom_target(snipora_assets ALL DEPENDS ${snipora_copies})
add_dependencies(Snipora snipora_assets)

# `cmake --install` makes lib/snipora/ a self-contained program folder and registers the
# program with the desktop.
set(snipora_folder lib/snipora)
install(TARGETS Snipora RUNTIME DESTINATION ${snipora_folder})
install(FILES ${snipora_pictures} DESTINATION ${snipora_folder})
install(DIRECTORY DESTINATION ${snipora_folder}/Languages)
install(FILES ${snipora_language_copies} DESTINATION ${snipora_folder}/Languages)
install(FILES ${PROJECT_SOURCE_DIR}/assets/snipora.png DESTINATION share/icons/hicolor/64x64/apps)
# On the search path as a link: the program still finds its folder through the link's target.
file(CREATE_LINK ../${snipora_folder}/Snipora ${CMAKE_CURRENT_BINARY_DIR}/Snipora.link SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Snipora.link DESTINATION bin RENAME Snipora)
install(CODE "
    set(SNIPORA_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${snipora_folder}/Snipora\")
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/snipora.desktop.in\"
                   \"${CMAKE_CURRENT_BINARY_DIR}/snipora.desktop\" @ONLY)
    file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/snipora.desktop\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")
