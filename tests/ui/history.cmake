ravik_add_test(tst_history SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_history.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql)
