# The holidays.json and weather JSON readers' targets, for the fuzz/ CMakeLists to include.
qorvel_add_fuzz_target(holidays_json_fuzz holidays_json_fuzz.cpp holidays)
qorvel_add_fuzz_target(weather_json_fuzz weather_json_fuzz.cpp online)
