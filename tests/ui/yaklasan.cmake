ravik_add_test(tst_yaklasan SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_yaklasan.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h LIBS ravik_ui Qt6::Sql)
