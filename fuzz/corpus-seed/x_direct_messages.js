window.YTD.direct_messages.part0 = [
  {
    "dmConversation" : {
      "conversationId" : "1001-2002",
      "messages" : [
        {
          "messageCreate" : {
            "recipientId" : "2002",
            "reactions" : [ ],
            "urls" : [ ],
            "text" : "Fish &amp; chips tonight?",
            "mediaUrls" : [ ],
            "senderId" : "1001",
            "id" : "1678000000000000001",
            "createdAt" : "2023-07-10T18:30:00.000Z"
          }
        },
        {
          "messageCreate" : {
            "recipientId" : "1001",
            "reactions" : [ ],
            "urls" : [ ],
            "text" : "Yes! Look at this https://t.co/AbCdEf1234",
            "mediaUrls" : [ "https://ton.twitter.com/dm/1678000000000000002/pic.jpg?format=jpg" ],
            "senderId" : "2002",
            "id" : "1678000000000000002",
            "createdAt" : "2023-07-10T18:31:00.000Z"
          }
        },
        {
          "messageCreate" : {
            "recipientId" : "1001",
            "text" : "Yes! Look at this https://t.co/AbCdEf1234",
            "mediaUrls" : [ "https://ton.twitter.com/dm/1678000000000000002/pic.jpg?format=jpg" ],
            "senderId" : "2002",
            "id" : "1678000000000000002",
            "createdAt" : "2023-07-10T18:31:00.000Z"
          }
        },
        {
          "messageCreate" : {
            "recipientId" : "2002",
            "text" : "see https://t.co/Zz9 later",
            "mediaUrls" : [ ],
            "senderId" : "1001",
            "id" : "1678000000000000003",
            "createdAt" : "2023-07-10T18:45:00.000Z"
          }
        }
      ]
    }
  }
];
