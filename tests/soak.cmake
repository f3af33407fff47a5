# A short soak: random play across the stages with the run list checked after every tick and
# the peak memory held after the first 10,000 ticks (the million-tick run is done by hand).
add_test(NAME soak_30000_ticks COMMAND skyframe-soak --ticks 30000)
set_tests_properties(soak_30000_ticks PROPERTIES TIMEOUT 300)
