# Writes dizctl's manual page: cmake -DPROGRAM=<dizctl> -DOUTPUT=<dizctl.1> -P dizctl-man.cmake
execute_process(COMMAND ${PROGRAM} --man
                OUTPUT_FILE ${OUTPUT}.new
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT}.new)
    message(FATAL_ERROR "${PROGRAM} --man failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
