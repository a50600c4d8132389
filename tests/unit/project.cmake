carstyler_test(unit_project_file unit unit/ProjectFileTest.cpp)
target_link_libraries(unit_project_file PRIVATE PkgConfig::LIBZIP)
carstyler_test(unit_history_revision unit unit/HistoryRevisionTest.cpp)
carstyler_test(unit_visible_stack unit unit/VisibleStackTest.cpp)
