ravik_add_test(tst_backups SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_backups.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql)
# The window runs the tool beside it.
add_dependencies(tst_backups ravikpro-tables)
