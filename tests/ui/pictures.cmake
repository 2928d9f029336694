ravik_add_test(tst_pictures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pictures.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql)
