# The Debian packages the program is built on (scripts/install-deps.sh installs them).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Test WebEngineWidgets)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(MARIADB REQUIRED IMPORTED_TARGET libmariadb)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET opencc)
pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)

# Debian's zint ships no pkg-config file.
find_library(ZINT_LIBRARY NAMES zint REQUIRED)
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
add_library(vyr_zint INTERFACE)
target_link_libraries(vyr_zint INTERFACE ${ZINT_LIBRARY})
target_include_directories(vyr_zint SYSTEM INTERFACE ${ZINT_INCLUDE_DIR})

# What the headless core may use: everything of the list above except Qt.
add_library(vyr_core_deps INTERFACE)
target_link_libraries(vyr_core_deps INTERFACE
  PkgConfig::SQLITE3 PkgConfig::MARIADB PkgConfig::ZLIB PkgConfig::LIBZIP PkgConfig::PUGIXML
  PkgConfig::CURL PkgConfig::POPPLER_CPP PkgConfig::QPDF PkgConfig::XLSXWRITER PkgConfig::FREEXL
  PkgConfig::TIFF PkgConfig::PXLIB PkgConfig::SODIUM PkgConfig::OPENCC PkgConfig::ODBC PkgConfig::GUMBO vyr_zint Threads::Threads)
