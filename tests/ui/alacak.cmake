ravik_add_test(tst_alacak SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_alacak.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h LIBS ravik_ui Qt6::Sql)
