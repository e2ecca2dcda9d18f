# The taunt lines of autoexec.cfg: arbitrary file bytes and slot values.
jibeloom_fuzz(fuzz_taunts fuzz_taunts.cpp LIBS jibeloom_config)
