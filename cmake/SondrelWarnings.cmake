# Our own code builds warning-free; third-party headers come in as system includes. Designated
# initializers may leave members at their defaults, so missing-field-initializers stays off.
# Warnings fail the build where SONDREL_WERROR is on (the test build); a user's newer compiler with
# new warnings still builds the program.
option(SONDREL_WERROR "Treat compiler warnings in our own code as errors" OFF)

function(sondrel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(SONDREL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
