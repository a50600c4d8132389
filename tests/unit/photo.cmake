carstyler_test(unit_photo_import unit unit/PhotoImportTest.cpp)
carstyler_test(unit_photo_shrink unit unit/CodecTestFiles.cpp unit/PhotoShrinkTest.cpp)
