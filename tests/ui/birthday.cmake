ravik_add_test(tst_birthday SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_birthday.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql)
