# A proof whose header names a tick one later than the real goal must fail the check: a replay
# that reaches the event on another tick went another way. Run with -DSOLVE=... -DPROOF=...
# -DDATA=... -DWORK=...
file(READ ${PROOF} text)
string(REGEX MATCH "event-tick ([0-9]+)" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${PROOF} has no event tick")
endif()
math(EXPR later "${CMAKE_MATCH_1} + 1")
string(REPLACE "event-tick ${CMAKE_MATCH_1}," "event-tick ${later}," text "${text}")
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/tampered.keys "${text}")

execute_process(COMMAND ${SOLVE} --data ${DATA} --check ${PROOF}
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the untouched proof should pass the check:\n${output}")
endif()
execute_process(COMMAND ${SOLVE} --data ${DATA} --check ${WORK}/tampered.keys
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "not on tick ${later}")
  message(FATAL_ERROR "the tampered proof passed the check, or failed for another reason:\n${output}")
endif()
