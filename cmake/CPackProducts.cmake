# Read by cpack once for each generator: each generator packs one product.
if(CPACK_GENERATOR STREQUAL "DEB")
    include(${CPACK_VELMOR_SOURCE_DIR}/velmor/packaging/DebianPackage.cmake)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    include(${CPACK_VELMOR_SOURCE_DIR}/tovrin/packaging/ZipPackage.cmake)
else()
    message(FATAL_ERROR "No product is packed with the ${CPACK_GENERATOR} generator: "
                        "DEB makes velmor-render's package, ZIP Tovrin's")
endif()
