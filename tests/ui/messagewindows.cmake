ravik_add_test(tst_messagewindows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_messagewindows.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h LIBS ravik_ui Qt6::Sql)
