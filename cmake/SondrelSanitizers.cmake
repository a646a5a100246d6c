# The test build runs under ASan and UBSan so that memory, lifetime and undefined-behaviour faults fail the suite.
if(SONDREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
