ravik_add_test(tst_comingbirthdays SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_comingbirthdays.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h LIBS ravik_ui Qt6::Sql)
