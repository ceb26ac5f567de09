# The check box, the progress bar and the edit field. Their editing model and
# geometry are portable: the top-level list includes this file to make them a
# library of their own (the native build tests it); kit/CMakeLists.txt
# includes it to add the controls to setup_kit.
if(CMAKE_CURRENT_LIST_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    target_sources(setup_kit PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/TarnNLControls.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TarnNLProgressBar.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TarnNLEdit.cpp
        ${CMAKE_CURRENT_LIST_DIR}/nl_background.cpp)
    target_link_libraries(setup_kit PUBLIC setup_kit_portable)
else()
    add_library(setup_kit_portable STATIC
        ${CMAKE_CURRENT_LIST_DIR}/edit_model.cpp
        ${CMAKE_CURRENT_LIST_DIR}/nl_geometry.cpp)
    target_include_directories(setup_kit_portable PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(setup_kit_portable PRIVATE ${SETUP_WARNINGS})
endif()
