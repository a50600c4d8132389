carstyler_test(unit_photo_import unit unit/PhotoImportTest.cpp)
