# Shared compile flags, precompiled headers and helpers for every Kasora target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# lld links the many test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KASORA_HAS_LLD)
if(KASORA_HAS_LLD)
  add_link_options(-fuse-ld=lld)
  # The compiler puts start-up code (static initialisers), rarely run code and exit code in sections of their
  # own; kept apart, the code run before the first paint lies together instead of on a page of every file.
  add_link_options(-Wl,-z,keep-text-section-prefix)
endif()

# With KASORA_SANITIZE every program links the AddressSanitizer and UndefinedBehaviorSanitizer runtimes, and the
# program's own code (src/) and the test server (tests/support) are compiled instrumented (kasora_instrumen); the
# test programs themselves are compiled plain, which keeps the one build that runs every test affordable.
if(KASORA_SANITIZE)
  # clang's UndefinedBehaviorSanitizer also checks the type of every function called through a pointer, a check
  # GCC does not have; at -O0 with AddressSanitizer, clang 14 cannot emit it for coroutines, so it is left out.
  set(KASORA_FLAGS_SANITIZER -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                             $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
  add_link_options(-fsanitize=address,undefined)
endif()
# kasora_instrumen(): instruments every target made from here on in the calling folder and below.
macro(kasora_instrumen)
  if(KASORA_SANITIZE)
    add_compile_options(${KASORA_FLAGS_SANITIZER})
  endif()
endmacro()

# The kind of the program's own libraries. Static by default (one self-contained program); the CI build makes them
# shared: each of the ~150 instrumented test programs would otherwise carry its own ~200 MB copy of them, which
# fills the disk and spends most of the link time writing the same code again.
if(KASORA_SHARED)
  set(KASORA_JENIS_PUSTAKA SHARED)
else()
  set(KASORA_JENIS_PUSTAKA STATIC)
endif()

add_library(kasora_flags INTERFACE)
target_compile_options(kasora_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
  $<$<BOOL:${KASORA_WERROR}>:-Werror>)
target_compile_definitions(kasora_flags INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  JSON_USE_IMPLICIT_CONVERSIONS=0)

# Plain C++ targets (the box store) take only the warning set and the sanitizers.
add_library(kasora_flags_std INTERFACE)
target_compile_options(kasora_flags_std INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
  $<$<BOOL:${KASORA_WERROR}>:-Werror>)

# kasora_pch(target [WIDGETS]): precompiled Qt, QCoro and JSON headers for a Qt target.
function(kasora_pch target)
  set(headers <QObject> <QString> <QByteArray> <QList> <QPointer> <QTimer> <memory> <optional> <vector>
              <nlohmann/json.hpp> <qcorotask.h>)
  if("WIDGETS" IN_LIST ARGN)
    list(APPEND headers <QWidget> <QLabel> <QPushButton> <QVBoxLayout> <QHBoxLayout>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# kasora_moc_tes(target sources...): moc for a test program without AUTOMOC. Every test source that declares a
# QObject includes its own "<name>.moc" at the end, and no test header declares one (the shared ones are compiled
# into kasora_test_support), so moc runs on each source alone: no scan of the target's headers, no compiler run
# for its predefined macros and no collection file to compile, which per test program cost more than its link.
# A source without a QObject gets an empty file, so a QObject added later needs no new configure.
function(kasora_moc_tes target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set(keluar ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(src ${ARGN})
    get_filename_component(src ${src} ABSOLUTE)
    get_filename_component(ext ${src} LAST_EXT)
    if(NOT ext STREQUAL ".cpp")
      continue()
    endif()
    get_filename_component(base ${src} NAME_WE)
    add_custom_command(OUTPUT ${keluar}/${base}.moc
      COMMAND Qt6::moc --no-notes -o ${keluar}/${base}.moc ${src}
      DEPENDS ${src} Qt6::moc
      COMMENT "moc ${base}.cpp" VERBATIM)
    target_sources(${target} PRIVATE ${keluar}/${base}.moc)
    set_source_files_properties(${keluar}/${base}.moc PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  target_include_directories(${target} PRIVATE ${keluar})
endfunction()

# kasora_test(name SOURCES ... LIBS ...): a Qt Test executable registered with CTest,
# run offscreen with a pinned locale and its own temporary home.
function(kasora_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kasora_moc_tes(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kasora_test_qt kasora_flags)
  # Header-only test helpers of tests/support are there for every test.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE KASORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(TARGET kasora_test_pch)
    target_precompile_headers(${name} REUSE_FROM kasora_test_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()

# $<LINK_LIBRARY:NO_AS_NEEDED,lib>: lib stays a dependency of the program even when the program refers to none of its
# symbols (the toolchain links with --as-needed by default); defined here, where every consumer's folder sees it.
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED_SUPPORTED TRUE)
