# Read by CPack before it makes the packages: the time stamps of their archives and of every
# file in them are the release's, unless SOURCE_DATE_EPOCH says otherwise, so that two builds of
# the same sources give the same bytes.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SKYFRAME_RELEASE_EPOCH})
endif()
