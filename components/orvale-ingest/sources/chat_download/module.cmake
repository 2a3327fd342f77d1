# Chat downloads: the golden-sample test reads the sample folders from the source tree.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/tests/golden_samples_test.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             ORVALE_GOLDEN_SAMPLES="${CMAKE_CURRENT_LIST_DIR}/../golden/samples")
orvale_module(sources/chat_download DEPS json model order text time zip)
