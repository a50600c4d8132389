# The scripts' screen reader (lib.sh uses it when it is built, the image tools otherwise).
find_package(X11 REQUIRED)
add_executable(xprobe e2e/XProbe.cpp)
target_link_libraries(xprobe PRIVATE carstyler_options Qt6::Gui X11::X11)
set_target_properties(xprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
