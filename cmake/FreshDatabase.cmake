# Never overwrite a database: it may hold a teacher's entries.
if(NOT EXISTS "${DB}")
    execute_process(COMMAND "${MAKEDB}" "${DB}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not create ${DB}")
    endif()
endif()
