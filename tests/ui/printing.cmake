# Reads the printed PDF files back with poppler's pdftotext and pdfimages.
ravik_add_test(tst_printing SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_printing.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UiFixture.h LIBS ravik_ui Qt6::Sql Qt6::PrintSupport)
