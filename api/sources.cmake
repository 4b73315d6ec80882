# Sources of the web API client shared by the launcher and the statistics library; each
# deliverable compiles them itself and adds its own signing variant.
set(ORVIX_API_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccountOps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommonParams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CurlLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeHolds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MachineText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageOps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProxyChoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryEncoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RetryAfter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Signature.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Transport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebAddress.cpp)
