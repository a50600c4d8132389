carstyler_test(unit_music_player unit unit/MusicPlayerTest.cpp)
# The real back end, loaded from the program's folder; fixtures are made with sox and lame.
carstyler_test(unit_audio_backend unit unit/AudioBackendTest.cpp)
add_dependencies(unit_audio_backend carstyler-audio)
