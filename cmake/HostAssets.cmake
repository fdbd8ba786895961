# cmake -DSOURCE=… -DHOST=… -DTARGETS=… -DASSETS=… -P HostAssets.cmake
# Builds the asset generators natively in HOST (configuring it when it has no cache yet), then
# copies what they made, and the program icon packed from its pictures, into ASSETS.
if(NOT EXISTS "${HOST}/CMakeCache.txt")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${HOST}" -DCMAKE_BUILD_TYPE=Release
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${HOST}" --target ${TARGETS} COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY "${ASSETS}")
file(GLOB made "${HOST}/assets/*")
file(COPY ${made} DESTINATION "${ASSETS}")

set(pictures "")
foreach(size 16 32 48)
  set(picture "${ASSETS}/quillomb-${size}.png")
  execute_process(COMMAND "${HOST}/tools/icon/watch_icon" ${size} "${picture}" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND pictures "${picture}")
endforeach()
execute_process(COMMAND "${HOST}/tools/icon/ico_pack" "${ASSETS}/quillomb.ico" ${pictures} COMMAND_ERROR_IS_FATAL ANY)
