# What the sanitizers are told in every test.
set(DOSSARIN_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:max_free_fill_size=4096;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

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
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${DOSSARIN_SANITIZER_ENV}"
        TIMEOUT 300)
endfunction()

# dossarin_test_xcb(NAME SCHERMI 1280x1024 SOURCES a.cpp LIBS lib1)
# One Qt Test executable run on the xcb platform, on an X server of its own
# with a window manager, once per screen size.
function(dossarin_test_xcb name)
    cmake_parse_arguments(T "" "" "SCHERMI;SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test dossarin_testsupport ${T_LIBS})
    foreach(schermo ${T_SCHERMI})
        add_test(NAME ${name}_${schermo}
            COMMAND ${PROJECT_SOURCE_DIR}/tests/common/xcb-con-gestore.sh ${schermo} $<TARGET_FILE:${name}>)
        set_tests_properties(${name}_${schermo} PROPERTIES ENVIRONMENT "${DOSSARIN_SANITIZER_ENV}" TIMEOUT 600)
    endforeach()
endfunction()
