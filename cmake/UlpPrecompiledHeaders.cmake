# Precompiled headers. Most of a unit's compile time goes to parsing the Qt, GoogleTest and
# standard headers it includes, so each set below is parsed once by the target that owns it and
# reused by the targets built like it. A precompiled header is only taken by units compiled with
# the same position-independence as its owner, so the test executables' set has an owner of its
# own, built without -fPIC as executables are.
option(ULP_PCH "Precompile the Qt, GoogleTest and standard headers" ON)
# A header precompiled without -pthread is refused by the units of threaded targets
# (_REENTRANT differs), so every unit is compiled as those are.
if(ULP_PCH)
    add_compile_options(-pthread)
endif()

set(ULP_PCH_STD
    <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <functional> <map>
    <memory> <mutex> <optional> <string> <thread> <vector>)
set(ULP_PCH_QTCORE
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject>
    <QSettings> <QString> <QStringList> <QTimer>)
set(ULP_PCH_QTWIDGETS
    ${ULP_PCH_QTCORE}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGridLayout> <QHBoxLayout>
    <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPushButton> <QStandardItemModel>
    <QTableView> <QToolButton> <QVBoxLayout> <QWidget>)
set(ULP_PCH_TEST <gtest/gtest.h> <QTemporaryDir>)

# ulp_precompile(<target> HEADERS ...): the target owns a precompiled header of these headers.
function(ulp_precompile target)
    cmake_parse_arguments(P "" "" "HEADERS" ${ARGN})
    if(ULP_PCH)
        target_precompile_headers(${target} PRIVATE ${P_HEADERS})
    endif()
endfunction()

# ulp_reuse_precompiled(<target> <owner>): the target's units start from the owner's header.
function(ulp_reuse_precompiled target owner)
    if(ULP_PCH)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()

# ulp_precompile_owner(<name> [CXX_VISIBILITY_PRESET <v>] [VISIBILITY_INLINES_HIDDEN <on|off>]
#                      LIBS ... HEADERS ...): an object library that only owns the precompiled
# header for executables linking these libraries and built with that visibility.
function(ulp_precompile_owner name)
    cmake_parse_arguments(P "" "CXX_VISIBILITY_PRESET;VISIBILITY_INLINES_HIDDEN" "LIBS;HEADERS"
                          ${ARGN})
    if(NOT ULP_PCH)
        return()
    endif()
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pchowner.cpp)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    # Its users' symbol visibility, which the header must be compiled with too.
    foreach(property CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
        if(DEFINED P_${property})
            set_target_properties(${name} PROPERTIES ${property} ${P_${property}})
        endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${P_LIBS})
    target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()
