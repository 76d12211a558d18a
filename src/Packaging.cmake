# `cpack -G DEB` in the build folder makes snipora_<version>_<arch>.deb: both programs, the
# desktop entry, the icon and the language files under /usr. The desktop entry is written at
# install time with the program's final path, so the package is staged under DESTDIR with
# /usr as the prefix.
set(CPACK_PACKAGE_NAME snipora)
set(CPACK_PACKAGE_VENDOR "Snipora")
set(CPACK_PACKAGE_CONTACT "Snipora <info@snipora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lossless MP3 cutter")
set(CPACK_PACKAGE_DESCRIPTION
    "Cuts a time range out of an MP3 file by copying whole frames byte for byte, with a desktop window (Snipora) and a command-line tool (snipora-cut).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries the programs link; the loudness measure's is named as well,
# so that a package built where shlibdeps cannot see it still asks for it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libebur128-1")
# Qt's own dialog texts in the window's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_GENERATOR DEB)
include(CPack)
