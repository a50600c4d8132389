carstyler_test(ui_music_corner ui ui/MusicCornerTest.cpp)
