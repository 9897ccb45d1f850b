# Precompiled headers: the standard and Qt headers nearly every batch includes
# are parsed once per target instead of once per batch. Only with GCC (the
# fuzz build's clang goes without); scripts/check-standalone.sh turns them off,
# so that a file that forgets an include still fails there.
#
# ccache caches the .gch like any object (CMakeLists.txt sets the sloppiness
# it needs); -fpch-preprocess lets it hash a batch that uses one.
set(vyr_pch_std
  <algorithm> <array> <charconv> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <exception>
  <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <string> <string_view>
  <system_error> <utility> <vector>)
set(vyr_pch_widgets
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileDialog> <QFormLayout>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
  <QListWidget> <QMenu> <QPainter> <QPlainTextEdit> <QPushButton> <QRadioButton> <QTableWidget>
  <QTimer> <QToolButton> <QVBoxLayout>)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VYR_PRECOMPILE_DEFAULT ON)
else()
  set(VYR_PRECOMPILE_DEFAULT OFF)
endif()
option(VYR_PRECOMPILE "Precompile the headers every batch includes" ${VYR_PRECOMPILE_DEFAULT})

# vyr_precompile(<target> CORE|WIDGETS|TESTS): the headless core gets the
# standard headers only (it never sees Qt), the widget layer adds the Qt
# widgets, the tests add GoogleTest and QTest.
function(vyr_precompile target kind)
  if(NOT VYR_PRECOMPILE)
    return()
  endif()
  set(headers ${vyr_pch_std})
  if(kind STREQUAL "WIDGETS" OR kind STREQUAL "TESTS")
    list(APPEND headers ${vyr_pch_widgets})
  endif()
  if(kind STREQUAL "TESTS")
    list(APPEND headers <gtest/gtest.h> <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()

# vyr_reuse_precompiled(<target> <from>): compiles the target with the
# precompiled header of <from>, whose flags and definitions it shares.
function(vyr_reuse_precompiled target from)
  if(NOT VYR_PRECOMPILE)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${from})
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()
