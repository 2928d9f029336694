ravik_add_test(tst_debtors SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_debtors.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h LIBS ravik_ui Qt6::Sql)
