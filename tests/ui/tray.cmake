ravik_add_test(tst_tray SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tray.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql)
