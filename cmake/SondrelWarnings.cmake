# Our own code builds warning-free; third-party headers come in as system includes. Designated
# initializers may leave members at their defaults, so missing-field-initializers stays off.
function(sondrel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror)
endfunction()
