carstyler_test(unit_colour_field unit unit/ColourFieldTest.cpp)
