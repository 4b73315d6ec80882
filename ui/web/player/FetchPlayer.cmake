# Fetches the pinned Flash player with npm (exact versions and checksums from the lock file) and
# puts the files the popup serves into the program folder. Run with -P.
# In: NPM, SOURCE_DIR (package.json and package-lock.json), WORK_DIR, OUT_DIR.
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/package.json" "${SOURCE_DIR}/package-lock.json" DESTINATION "${WORK_DIR}")
execute_process(
    COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci of the Flash player failed (${result})")
endif()
set(package "${WORK_DIR}/node_modules/@ruffle-rs/ruffle")
file(GLOB files "${package}/*.js" "${package}/*.wasm" "${package}/LICENSE*" "${package}/package.json")
file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
file(COPY ${files} DESTINATION "${OUT_DIR}")
