# Unity builds of the library, the program's folders and the test binaries. Each of their units
# spends seconds loading a precompiled header of the Qt and GoogleTest headers and instantiating
# the same templates again; compiled in batches, a batch does so once for all its files. make
# test builds so. It stays off by default, as an edit then recompiles its whole batch. A file
# whose file-local names are also another file's of its target is kept out of the batches
# (SKIP_UNITY_BUILD_INCLUSION); names are otherwise kept apart by the files themselves.
option(ULP_UNITY
       "Compile the library, the program's folders and the test binaries in batches (unity build)"
       OFF)

# ulp_unity(<target>): the target's sources are compiled in batches when ULP_UNITY is on.
function(ulp_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${ULP_UNITY})
endfunction()

# ulp_unity_test(<target>): ulp_unity for a test binary. GCC warns of a class whose base lives in
# an anonymous namespace unless both are in the main file; a test's fixture and its TEST_F cases
# are, but in a batch the main file is the batch's.
function(ulp_unity_test target)
    ulp_unity(${target})
    if(ULP_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# ulp_unity_apart(<file>...): files of the current folder whose file-local names are also another
# file's of their target, compiled on their own.
function(ulp_unity_apart)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
