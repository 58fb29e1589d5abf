# dossarin_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One Qt Test executable registered with CTest, run on the offscreen platform.
# Freed memory is filled, so that a read of it inside Qt (not instrumented)
# crashes instead of passing unseen.
function(dossarin_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test dossarin_testsupport ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:max_free_fill_size=4096;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 300)
endfunction()
