# A proof whose header names a tick one later than the real goal must fail the check: a replay
# that reaches the event on another tick went another way. Run with -DSOLVE=... -DPROOF=...
# -DDATA=... -DWORK=...
file(READ ${PROOF} text)
string(REGEX MATCH "event-tick ([0-9]+)" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${PROOF} has no event tick")
endif()
set(tick ${CMAKE_MATCH_1})
math(EXPR later "${tick} + 1")
string(REPLACE "event-tick ${tick}," "event-tick ${later}," text "${text}")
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

# Keys that change two ticks after the change before are no proof either, even where the game
# does not read them (Up on the title) and the replay still reaches the event on its tick.
string(REGEX REPLACE "\n3 S\n" "\n2 S\n1 US\n" hasty "${text}")
string(REPLACE "event-tick ${later}," "event-tick ${tick}," hasty "${hasty}")
file(WRITE ${WORK}/hasty.keys "${hasty}")
execute_process(COMMAND ${SOLVE} --data ${DATA} --check ${WORK}/hasty.keys
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "the keys change on tick 3, sooner than three ticks")
  message(FATAL_ERROR "keys that change too soon passed the check, or failed for another reason:\n${output}")
endif()
