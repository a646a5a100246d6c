# Each layer's library sees its own folder and, through what it links, the layers below it: its public
# include root is a folder of its own in the build tree holding only a link to the layer's sources.
# A header of a higher layer therefore does not resolve from a lower one ("core/AppState.h" from
# services fails to compile instead of quietly creating a cycle).
set(SONDREL_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# sondrel_layer_includes(<target> <PUBLIC|INTERFACE> <layer folder under src>)
function(sondrel_layer_includes target scope layer)
    string(REPLACE "/" "_" root_name "${layer}")
    set(root "${SONDREL_LAYER_ROOT}/${root_name}")
    get_filename_component(parent "${root}/${layer}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${layer}" "${root}/${layer}" SYMBOLIC)
    target_include_directories(${target} ${scope} "${root}")
endfunction()

# The platform interfaces sit in the folder that also holds their Linux backends (platform/linux),
# which only the composition root and the tests may see: the interfaces' root links each header alone.
function(sondrel_platform_interface_includes target)
    set(root "${SONDREL_LAYER_ROOT}/platform")
    file(MAKE_DIRECTORY "${root}/platform")
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/platform/*.h")
    foreach(header IN LISTS headers)
        get_filename_component(name "${header}" NAME)
        file(CREATE_LINK "${header}" "${root}/platform/${name}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
