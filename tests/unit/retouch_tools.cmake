carstyler_test(unit_retouch_tools unit
  unit/BrushTest.cpp unit/WorkMaskTest.cpp unit/PaintDabsTest.cpp unit/PolygonToolTest.cpp
  unit/NoEffectHintsTest.cpp unit/SmartSessionTest.cpp)
