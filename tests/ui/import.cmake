ravik_add_test(tst_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_import.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql)
