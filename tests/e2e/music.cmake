carstyler_script_test(e2e_music e2e/music.sh)
